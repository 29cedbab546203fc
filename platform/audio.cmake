# Audio side of the platform: wave parsing, the SDL2_mixer sound kit and music
# device (MP3 decoding with libmpg123), and the recording pair used by the headless driver.
add_library(zk_audio_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/riff_wave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/music_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_sound_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_music_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_audio.cpp)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(zk_audio_platform PUBLIC PkgConfig::SDL2 PRIVATE PkgConfig::MPG123)
