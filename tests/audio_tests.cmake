# Tests of the audio platform files and of the committed sound and music assets.
zk_test_executable(audio_test ${CMAKE_CURRENT_LIST_DIR}/audio_test.cpp)
target_link_libraries(audio_test PRIVATE GTest::gtest_main)
target_compile_definitions(audio_test PRIVATE ZK_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
gtest_discover_tests(audio_test PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")

# The committed sound effects must be exactly what their recipes make.
add_test(NAME SfxRecipesMatchCommittedSounds
  COMMAND sfxgen ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/sounds --check)

# The generators' score and recipe languages and their wave writer.
zk_test_executable(audio_tools_test ${CMAKE_CURRENT_LIST_DIR}/audio_tools_test.cpp)
target_link_libraries(audio_tools_test PRIVATE zk_music_score zk_sfx_synth GTest::gtest_main)
gtest_discover_tests(audio_tools_test)

# Every looping track through the real music device across its restart, captured
# by SDL's disk audio driver in real time (about a second per track).
zk_test_executable(music_loop_test ${CMAKE_CURRENT_LIST_DIR}/music_loop_test.cpp)
target_link_libraries(music_loop_test PRIVATE PkgConfig::MPG123 GTest::gtest_main)
target_compile_definitions(music_loop_test PRIVATE ZK_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
gtest_discover_tests(music_loop_test)
