# Writes the offline worker for the files of a finished browser build:
#   cmake -DFOLDER=<build folder> -DFILES=<name,name,...> -DTEMPLATE=<service-worker.js.in>
#         -DOUTPUT=<service-worker.js> -P WriteServiceWorker.cmake
# Its cache is named by a hash over the names and contents of those files, so any change to
# any of them makes a new worker, and an unchanged build keeps its cache.
string(REPLACE "," ";" files "${FILES}")
set(listing "")
set(quoted "")
foreach(name IN LISTS files)
  file(SHA256 "${FOLDER}/${name}" digest)
  string(APPEND listing "${name} ${digest}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 hash "${listing}")
string(SUBSTRING "${hash}" 0 16 HUEHAULER_BUILD_HASH)
list(JOIN quoted ", " HUEHAULER_CACHED_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
