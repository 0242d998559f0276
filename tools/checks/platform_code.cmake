# Fails when code outside a platform's own folder (engine/platform/<platform>/) asks which platform it
# is built for: what differs between the platforms is declared in engine/platform/platform.h and
# implemented once in each platform's folder, which the build takes for its target.
#   cmake -DROOT=<source folder> -P platform_code.cmake
# Every such test is printed as "file: line", then their count.
if(NOT ROOT)
  message(FATAL_ERROR "platform_code: pass -DROOT=<source folder>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(platform_test "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[ \t(!].*(__EMSCRIPTEN__|__ANDROID__|__linux__|__GLIBC__|_WIN32|__APPLE__)")

set(wrong 0)
foreach(folder IN ITEMS engine game app tests bench)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    if(shown MATCHES "^engine/platform/[a-z]+/")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "${platform_test}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      message("${shown}: ${line}  (platform code lives in engine/platform/<platform>/)")
      math(EXPR wrong "${wrong} + 1")
    endforeach()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} platform tests outside the platform folders")
endif()
message("no platform tests outside the platform folders")
