# Installs the zenphal package (ZENPHAL_MODULE_FILES) below the install
# prefix, where the Python it was built for (ZENPHAL_PYTHON_VERSION) finds it.
# Run by cmake --install through python/CMakeLists.txt.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(venv_config "$ENV{DESTDIR}${prefix}/pyvenv.cfg")
if(ZENPHAL_PYTHON_SITE_DIR)
  set(site "${ZENPHAL_PYTHON_SITE_DIR}")
elseif(EXISTS "${venv_config}")
  # A virtual environment: its site-packages, if its Python is the one the
  # native part was built for.
  file(STRINGS "${venv_config}" version_line REGEX "^version(_info)? *= *[0-9]")
  string(REGEX MATCH "[0-9]+\\.[0-9]+" venv_version "${version_line}")
  if(NOT venv_version STREQUAL ZENPHAL_PYTHON_VERSION)
    message(FATAL_ERROR
      "${prefix} is a virtual environment of Python ${venv_version}, but the zenphal module is built for "
      "Python ${ZENPHAL_PYTHON_VERSION} (${ZENPHAL_PYTHON_EXECUTABLE}); it would not load there. Make the "
      "environment with that Python, or configure the build for this one: "
      "cmake -S . -B build -DPython3_EXECUTABLE=${prefix}/bin/python3")
  endif()
  set(site "lib/python${ZENPHAL_PYTHON_VERSION}/site-packages")
elseif(ZENPHAL_PYTHON_IS_DEBIAN AND prefix STREQUAL "/usr")
  set(site "lib/python3/dist-packages")
elseif(ZENPHAL_PYTHON_IS_DEBIAN AND prefix STREQUAL "/usr/local")
  set(site "lib/python${ZENPHAL_PYTHON_VERSION}/dist-packages")
else()
  set(site "lib/python${ZENPHAL_PYTHON_VERSION}/site-packages")
endif()
file(INSTALL DESTINATION "${prefix}/${site}/zenphal" TYPE FILE FILES ${ZENPHAL_MODULE_FILES})
