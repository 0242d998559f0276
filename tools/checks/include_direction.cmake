# Fails when an include points against the layers: engine/ sees nothing of game/, game/core/ sees
# no other room of game/ (nor the top of it), game/ui/ sees no game's or module's screen.
#   cmake -DROOT=<source folder> -P include_direction.cmake
# Every wrong include is printed as "file: line", then their count.
if(NOT ROOT)
  message(FATAL_ERROR "include_direction: pass -DROOT=<source folder>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(wrong 0)
# check(<folder> <regex of the forbidden include target> <why>)
function(check folder forbidden why)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH shown "${ROOT}" "${file}")
      string(STRIP "${line}" line)
      message("${shown}: ${line}  (${why})")
      math(EXPR wrong "${wrong} + 1")
    endforeach()
  endforeach()
  set(wrong ${wrong} PARENT_SCOPE)
endfunction()

check(engine "game/" "engine/ knows nothing of the game")
check(game/core "game/([^c]|c[^o]|co[^r]|cor[^e]|core[^/])" "core/ knows no room")
check(game/ui "game/(games|panels|luckydraw)/" "ui/ knows no game's screen")

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} wrong includes")
endif()
message("no wrong includes")
