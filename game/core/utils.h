#pragma once
// Shared helpers of the panels: the cash formatter and XML reading and writing of plain records.
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/platform/log.h"

namespace tavrin {

// A record type is XML-serialisable when it specialises XmlTraits with its element name, Write and
// Read. Read returns false (with `error` set) when the element does not hold a valid record.
template <typename T>
struct XmlTraits;

template <typename T>
struct XmlResult {
  std::optional<T> value;
  std::string error;  // why value is empty
};

class Utils {
 public:
  // Cash in hundredths as money text with two decimals, the sign dropped: 7 -> "0.07", 123456 -> "1234.56".
  static std::string Get_CashShowText(int cashValue);

  template <typename T>
  static std::string XmlSerialize(const T& obj) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(XmlTraits<T>::kElement);
    XmlTraits<T>::Write(obj, root);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
  }

  template <typename T>
  static XmlResult<T> XmlDeserialize(std::string_view xmlString) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xmlString.data(), xmlString.size());
    if (!parsed) return {std::nullopt, std::string("invalid XML: ") + parsed.description()};
    return ReadRoot<T>(document);
  }

  // Any failure (missing file, bad XML, another record type, an empty document) is logged and
  // gives none.
  template <typename T>
  static std::optional<T> DeserializeXml(const std::string& xmlPath) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(xmlPath.c_str());
    if (!parsed) {
      engine::Log::Error("DeserializeXml Error : " + xmlPath + ": " + parsed.description());
      return std::nullopt;
    }
    if (!document.first_child()) return std::nullopt;
    XmlResult<T> result = ReadRoot<T>(document);
    if (!result.value) engine::Log::Error("DeserializeXml Error : " + xmlPath + ": " + result.error);
    return std::move(result.value);
  }

 private:
  template <typename T>
  static XmlResult<T> ReadRoot(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != XmlTraits<T>::kElement) {
      return {std::nullopt, std::string("invalid cast: the document holds <") + root.name() + ">, not <" +
                                XmlTraits<T>::kElement + ">"};
    }
    T value{};
    std::string error;
    if (!XmlTraits<T>::Read(root, value, error)) return {std::nullopt, error};
    return {std::move(value), {}};
  }
};

}  // namespace tavrin
