# The Debian packages the project links, as imported targets named Kavell::<name>.
# tools/install-deps.sh installs them. Their headers are SYSTEM includes.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(kavell_pkg name)
  pkg_check_modules(KAVELL_PKG_${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(Kavell::${name} ALIAS PkgConfig::KAVELL_PKG_${name})
  get_target_property(dirs PkgConfig::KAVELL_PKG_${name} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set_target_properties(PkgConfig::KAVELL_PKG_${name} PROPERTIES
      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endfunction()

kavell_pkg(TinyXml tinyxml)
kavell_pkg(Lua lua5.2)
kavell_pkg(Luabind luabind)
kavell_pkg(Zlib zlib)
kavell_pkg(Png libpng)
kavell_pkg(Jpeg libjpeg)
kavell_pkg(OpenJpeg libopenjp2)
kavell_pkg(Ogg ogg)
kavell_pkg(Theora theoradec theora)
kavell_pkg(TheoraEnc theoraenc)
kavell_pkg(Vorbis vorbisfile)
kavell_pkg(VorbisEnc vorbisenc vorbis)
kavell_pkg(OpenAL openal)
kavell_pkg(FreeType freetype2)
kavell_pkg(Fontconfig fontconfig)
kavell_pkg(Icu icu-uc)
kavell_pkg(Sdl2 sdl2)
kavell_pkg(X11 x11)

# TinyXML is used with its STL interface; the define must match how callers see its headers.
set_property(TARGET PkgConfig::KAVELL_PKG_TinyXml APPEND PROPERTY
  INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)

# Debian's luabind is built with its C++11 interface (unique_ptr in place of auto_ptr); callers
# must see the same declarations or its registration functions do not link.
set_property(TARGET PkgConfig::KAVELL_PKG_Luabind APPEND PROPERTY
  INTERFACE_COMPILE_DEFINITIONS LUABIND_USE_CXX11)

# luabind includes the old Boost.Bind header, which puts the placeholders in the global namespace
# and announces on every compile that this is deprecated. Nothing of ours uses them; keep that
# header's behaviour and say so, so a build stays quiet.
set_property(TARGET PkgConfig::KAVELL_PKG_Luabind APPEND PROPERTY
  INTERFACE_COMPILE_DEFINITIONS BOOST_BIND_GLOBAL_PLACEHOLDERS)
