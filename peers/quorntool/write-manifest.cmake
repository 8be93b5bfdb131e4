# Writes the plug-in manifest of the staged add-on: its one file with the file's SHA-256.
file(SHA256 ${LIBRARY} digest)
get_filename_component(name ${LIBRARY} NAME)
file(WRITE ${MANIFEST} "{\"name\":\"Quorntool\",\"version\":\"1.0.0.1\",\"host\":\"photo\",\"dependencies\":\"\",\"files\":[{\"path\":\"${name}\",\"sha256\":\"${digest}\"}]}\n")
