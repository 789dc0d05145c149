# Warning and sanitizer flags for the project's own targets. Third-party headers come in as
# SYSTEM includes, so their warnings never reach us.
add_library(kavell_options INTERFACE)
target_compile_options(kavell_options INTERFACE -Wall -Wextra)
if(KAVELL_WERROR)
  target_compile_options(kavell_options INTERFACE -Werror)
endif()
if(KAVELL_SANITIZE)
  target_compile_options(kavell_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kavell_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(kavell_options INTERFACE
  KAVELL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  KAVELL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KAVELL_VERSION_BUILD=${PROJECT_VERSION_PATCH}
  KAVELL_VERSION_REVISION=${PROJECT_VERSION_TWEAK})
target_include_directories(kavell_options INTERFACE ${PROJECT_SOURCE_DIR})
