# The home screen: controller, list models and views (included by shell/CMakeLists.txt).
set(browse_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(app PRIVATE
  ${browse_dir}/velmo_home_screen.cpp ${browse_dir}/velmo_home_screen.h
  ${browse_dir}/saved_playlists_model.cpp ${browse_dir}/saved_playlists_model.h
  ${browse_dir}/continue_watching_model.cpp ${browse_dir}/continue_watching_model.h
)
# The generated QML type registrations include the headers by bare name.
target_include_directories(app PRIVATE ${browse_dir})
velmo_add_qml_files(${browse_dir}/qml/VelmoHomeScreenView.qml ${browse_dir}/qml/HomeHeroHeader.qml
  ${browse_dir}/qml/HomeEmptyState.qml ${browse_dir}/qml/SavedPlaylistTile.qml ${browse_dir}/qml/AddPlaylistCard.qml
  ${browse_dir}/qml/LabeledField.qml ${browse_dir}/qml/ContinueWatchingRow.qml
  ${browse_dir}/qml/ContinueWatchingCard.qml ${browse_dir}/qml/RenamePlaylistDialog.qml)
