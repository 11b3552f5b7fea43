# The home and playlist screens: controllers, list models and views (included by shell/CMakeLists.txt).
set(browse_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(app PRIVATE
  ${browse_dir}/velmo_home_screen.cpp ${browse_dir}/velmo_home_screen.h
  ${browse_dir}/saved_playlists_model.cpp ${browse_dir}/saved_playlists_model.h
  ${browse_dir}/continue_watching_model.cpp ${browse_dir}/continue_watching_model.h
  ${browse_dir}/velmo_playlist_screen.cpp ${browse_dir}/velmo_playlist_screen.h
  ${browse_dir}/playlist_rows_model.cpp ${browse_dir}/playlist_rows_model.h
)
# The generated QML type registrations include the headers by bare name.
target_include_directories(app PUBLIC ${browse_dir})
velmo_add_qml_files(${browse_dir}/qml/VelmoHomeScreenView.qml ${browse_dir}/qml/HomeHeroHeader.qml
  ${browse_dir}/qml/HomeEmptyState.qml ${browse_dir}/qml/SavedPlaylistTile.qml ${browse_dir}/qml/AddPlaylistCard.qml
  ${browse_dir}/qml/LabeledField.qml ${browse_dir}/qml/ContinueWatchingRow.qml
  ${browse_dir}/qml/ContinueWatchingCard.qml ${browse_dir}/qml/RenamePlaylistDialog.qml
  ${browse_dir}/qml/VelmoPlaylistScreenView.qml ${browse_dir}/qml/PlaylistHeroHeading.qml
  ${browse_dir}/qml/GroupFilterBar.qml ${browse_dir}/qml/PlaylistBody.qml ${browse_dir}/qml/BackLinkHeader.qml
  ${browse_dir}/qml/CategoryOverview.qml ${browse_dir}/qml/CurrentlyWatchingView.qml
  ${browse_dir}/qml/PlaylistRowDelegate.qml ${browse_dir}/qml/CountBadge.qml ${browse_dir}/qml/PlaylistItemCard.qml
  ${browse_dir}/qml/FileDetails.qml ${browse_dir}/qml/Poster.qml ${browse_dir}/qml/PlaylistExpandableCard.qml
  ${browse_dir}/qml/PlaylistContentRow.qml ${browse_dir}/qml/VersionPickerSheet.qml)
