# The repository's manifest of the staged codec: its one library and that library's digest.
file(SHA256 ${LIBRARY} digest)
get_filename_component(name ${LIBRARY} NAME)
file(WRITE ${MANIFEST} "{ \"name\": \"Quornpdfaicodec\", \"version\": \"1.0.0.1\", \"host\": \"photo\", \"files\": [ { \"path\": \"${name}\", \"sha256\": \"${digest}\" } ] }\n")
