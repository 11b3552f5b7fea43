# The player: video output, player screen and mini player (included by shell/CMakeLists.txt).
set(playback_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(app PRIVATE
  ${playback_dir}/playback_track.h
  ${playback_dir}/playback_engine.cpp ${playback_dir}/playback_engine.h
  ${playback_dir}/libmpv.cpp ${playback_dir}/libmpv.h
  ${playback_dir}/player_clock.cpp ${playback_dir}/player_clock.h
  ${playback_dir}/player_log.cpp ${playback_dir}/player_log.h
  ${playback_dir}/live_stream_watchdog.cpp ${playback_dir}/live_stream_watchdog.h
  ${playback_dir}/player_positions.cpp ${playback_dir}/player_positions.h
  ${playback_dir}/player_progress.cpp ${playback_dir}/player_progress.h
  ${playback_dir}/buffer_profile.cpp ${playback_dir}/buffer_profile.h
  ${playback_dir}/mpris_bridge.cpp ${playback_dir}/mpris_bridge.h
  ${playback_dir}/playback_video_output.cpp ${playback_dir}/playback_video_output.h
  ${playback_dir}/video_slot.cpp ${playback_dir}/video_slot.h
  ${playback_dir}/velmo_mova_player_screen.cpp ${playback_dir}/velmo_mova_player_screen.h
  ${playback_dir}/velmo_mini_player.cpp ${playback_dir}/velmo_mini_player.h
)
# The generated QML type registrations include the headers by bare name.
target_include_directories(app PUBLIC ${playback_dir})
velmo_add_qml_files(${playback_dir}/qml/VelmoMovaPlayerScreenView.qml ${playback_dir}/qml/PlayerControlPanel.qml
  ${playback_dir}/qml/PlayerSlider.qml ${playback_dir}/qml/RoundIconButton.qml ${playback_dir}/qml/TrackDialog.qml
  ${playback_dir}/qml/SubtitleText.qml ${playback_dir}/qml/MiniPlayerOverlay.qml ${playback_dir}/qml/MiniPlayerBar.qml
  ${playback_dir}/qml/ExpandedMiniPlayer.qml ${playback_dir}/qml/CornerMask.qml)
# libmpv is loaded at run time (see libmpv.h): only its headers are needed here.
target_include_directories(app PRIVATE $<TARGET_PROPERTY:PkgConfig::MPV,INTERFACE_INCLUDE_DIRECTORIES>)
