# Fails when an include points against the layers. Every arrow points down:
#   tools/ -> app/ -> game/ -> engine/
# and inside game/: its top (the registry, the session) -> the screens' rooms (games/<game>/,
# luckydraw/, panels/, side by side) -> ui/ (the panel manager, the menu) -> services/ (ads, audio,
# texts) -> core/ (the state).
# Nothing but the tests and benchmarks includes tests/ or bench/.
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

check(engine "(game|app|tools|tests|bench)/" "engine/ knows nothing of the game")
check(game "(app|tools|tests|bench)/" "game/ knows no executable")
check(app "(tools|tests|bench)/" "app/ knows no tool")
check(game/core "game/([^c]|c[^o]|co[^r]|cor[^e]|core[^/])" "core/ knows no room")
check(game/services "game/([a-z_]+\\.h|ui/|games/|panels/|luckydraw/)" "services/ know no screen")
check(game/ui "game/([a-z_]+\\.h|games/|panels/|luckydraw/)" "ui/ knows no game's screen")
# The screens' rooms side by side: each game's folder (games/<game>/, luckydraw/) and the shell's
# pop-ups (panels/) know none of the others, so a game comes and goes with its folder.
file(GLOB games RELATIVE "${ROOT}/game" "${ROOT}/game/games/*")
set(rooms ${games} luckydraw panels)
foreach(room IN LISTS rooms)
  check(game/${room} "game/[a-z_]+\\.h" "a screen knows not the registry above it")
  foreach(other IN LISTS rooms)
    if(NOT other STREQUAL room)
      check(game/${room} "game/${other}/" "a game's room knows no other room")
    endif()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} wrong includes")
endif()
message("no wrong includes")
