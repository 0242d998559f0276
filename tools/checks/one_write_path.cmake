# Fails when game code writes the player's stored state beside the ledger: only the ledger
# (game/core/ledger.cpp) and the savers themselves (game/core/savers/) call a saver's setter, a
# store write or the lucky-draw record's save.
#   cmake -DROOT=<source folder> -P one_write_path.cmake
# Every such write is printed as "file: line", then their count.
if(NOT ROOT)
  message(FATAL_ERROR "one_write_path: pass -DROOT=<source folder>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# A saver's setter is its getter's name called with a value; the record's text form is no write.
set(saver_setter "[A-Za-z]+Saver::[A-Za-z_0-9]+\\([^)]")
set(ld_write "LD_Save::([A-Za-z_0-9]+)\\([^)]")
set(store_write "(saver::Set[A-Za-z]*|(saver::Store|PrefsStore::Current)\\(\\)\\.(Set[A-Za-z]*|DeleteKey))\\(")

set(wrong 0)
file(GLOB_RECURSE files "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  if(shown STREQUAL "game/core/ledger.cpp" OR shown MATCHES "^game/core/savers/")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "${saver_setter}|${ld_write}|${store_write}")
  foreach(line IN LISTS lines)
    string(REPLACE "LD_Save::ToJson(" "" probe "${line}")
    if(line MATCHES "^[ \t]*//" OR NOT probe MATCHES "${saver_setter}|${ld_write}|${store_write}")
      continue()
    endif()
    string(STRIP "${line}" line)
    message("${shown}: ${line}  (a stored change goes through the ledger)")
    math(EXPR wrong "${wrong} + 1")
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} writes beside the ledger")
endif()
message("every stored change goes through the ledger")
