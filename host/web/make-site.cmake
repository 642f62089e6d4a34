# Puts the page together in SITE from what the build left in STAGE: the program's script,
# code and bundled files named by the hash of their contents (starchart.HASH.js, ...), so that
# no browser or cache in between can mix two builds, the page and the service worker naming
# them, and the files named alike that an older build left removed.
#   cmake -DSTAGE=... -DSITE=... -DPAGE=host/web/page -P make-site.cmake
cmake_minimum_required(VERSION 3.20)

function(content_name file stem extension out)
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(${out} ${stem}.${hash}.${extension} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${SITE})
content_name(${STAGE}/starchart.wasm.gz starchart wasm.gz code)
content_name(${STAGE}/starchart.data starchart data data)
# The script names the other two: their names go in before its own hash is taken.
file(READ ${STAGE}/starchart.js script)
string(REPLACE "\"starchart.data\"" "\"${data}\"" script "${script}")
string(REPLACE "starchart.wasm.gz" "${code}" script "${script}")
file(WRITE ${STAGE}/starchart.named.js "${script}")
content_name(${STAGE}/starchart.named.js starchart js program)

# An older build's, and the names a build used before its files were named by their hash.
file(GLOB old ${SITE}/starchart.*.js ${SITE}/starchart.*.wasm.gz ${SITE}/starchart.*.data)
file(REMOVE ${SITE}/starchart.js ${SITE}/starchart.wasm.gz ${SITE}/starchart.data)
foreach(file ${old})
  get_filename_component(name ${file} NAME)
  if(NOT name STREQUAL program AND NOT name STREQUAL code AND NOT name STREQUAL data)
    file(REMOVE ${file})
  endif()
endforeach()
file(COPY_FILE ${STAGE}/starchart.wasm.gz ${SITE}/${code} ONLY_IF_DIFFERENT)
file(COPY_FILE ${STAGE}/starchart.data ${SITE}/${data} ONLY_IF_DIFFERENT)
file(COPY_FILE ${STAGE}/starchart.named.js ${SITE}/${program} ONLY_IF_DIFFERENT)

file(READ ${PAGE}/index.html page)
string(REPLACE "src=\"starchart.js\"" "src=\"${program}\"" page "${page}")
file(WRITE ${STAGE}/index.html "${page}")
file(COPY_FILE ${STAGE}/index.html ${SITE}/index.html ONLY_IF_DIFFERENT)

# The service worker keeps every file of the page; its version is that of all of them.
set(kept index.html ${program} ${code} ${data} starchart.webmanifest icon-192.png icon-512.png copyright.txt
    erfa-licence.txt)
set(hashes "")
set(list "'./'")
foreach(name ${kept})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes ${hash})
  string(APPEND list ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${PAGE}/service-worker.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE ${STAGE}/service-worker.js "${worker}")
file(COPY_FILE ${STAGE}/service-worker.js ${SITE}/service-worker.js ONLY_IF_DIFFERENT)
