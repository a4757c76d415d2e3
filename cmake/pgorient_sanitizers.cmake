# Builds everything with the sanitizers named in PGORIENT_SANITIZE
# (for example "address,undefined"), and makes every finding fatal.
set(PGORIENT_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")

set(PGORIENT_SANITIZER_FLAGS "")
if(PGORIENT_SANITIZE)
  set(PGORIENT_SANITIZER_FLAGS
    -fsanitize=${PGORIENT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(PGORIENT_SANITIZE MATCHES "undefined")
    # The library is built without RTTI, which the vptr check needs; the
    # tests, built with it, would look for type_info the library never emits.
    list(APPEND PGORIENT_SANITIZER_FLAGS -fno-sanitize=vptr)
  endif()
  add_compile_options(${PGORIENT_SANITIZER_FLAGS})
  add_link_options(${PGORIENT_SANITIZER_FLAGS})
endif()
