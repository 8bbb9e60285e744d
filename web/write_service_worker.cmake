# Writes the hosted folder's service worker: service_worker.js with its
# version (a hash of every file it keeps) and the list of those files.
# cmake -DDIR=folder -DTEMPLATE=service_worker.js "-DFILES=a;b;..." -P write_service_worker.cmake
cmake_minimum_required(VERSION 3.25)
set(hashes "")
set(list "\"./\"")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list ", \"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE ${DIR}/service_worker.js.new "${worker}")
# Rewritten only when it changes, so that an unchanged build serves the same worker.
file(COPY_FILE ${DIR}/service_worker.js.new ${DIR}/service_worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/service_worker.js.new)
