#pragma once
// A map of maps: reading an absent outer key adds an empty inner map, so reads never fail.
#include <map>

namespace tavrin {

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto outer = this->find(key1);
    return outer != this->end() && outer->second.contains(key2);
  }
};

}  // namespace tavrin
