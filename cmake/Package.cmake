# The shipped folder: exactly what a user copies to a Windows machine. Installed as
# the component "shipped" (tools/package, and the tests' fixture that the
# simulated-machine scenarios run from):
#   cmake --install BUILD --component shipped --strip --prefix FOLDER
install(TARGETS Pellam Heatrun Memprobe Loadmon TyMultiLang TyIO TyTaskSched Pictra Vidora
  RUNTIME DESTINATION . COMPONENT shipped
  ARCHIVE DESTINATION lib COMPONENT development)
install(DIRECTORY ${PELLAM_BIN}/res ${PELLAM_BIN}/res2 DESTINATION . COMPONENT shipped)
