# The agreement dialogs: the reading rule and the agreement text in C++, the dialog in QML
# (included by shell/CMakeLists.txt).
set(watchlist_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(app PRIVATE
  ${watchlist_dir}/legal_agreement_dialog.cpp ${watchlist_dir}/legal_agreement_dialog.h
  ${watchlist_dir}/watchlist_agreement_dialog.cpp ${watchlist_dir}/watchlist_agreement_dialog.h
)
target_include_directories(app PUBLIC ${watchlist_dir})
velmo_add_qml_files(${watchlist_dir}/qml/LegalAgreementDialog.qml ${watchlist_dir}/qml/WatchlistAgreementDialog.qml)
