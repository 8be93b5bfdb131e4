# The repository's manifest of the staged package: its one table and that table's digest.
file(SHA256 ${TABLE} digest)
get_filename_component(name ${TABLE} NAME)
file(WRITE ${MANIFEST} "{ \"name\": \"brivane\", \"version\": \"1.0.0.0\", \"host\": \"sorrel\", \"files\": [ { \"path\": \"${name}\", \"sha256\": \"${digest}\" } ] }\n")
