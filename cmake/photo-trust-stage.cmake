# Script mode (see PhotoTrust.cmake): signs the trusted files and writes the digest lists.
find_program(OPENSSL openssl REQUIRED)
string(REPLACE "|" ";" programs "${PHOTO_TRUSTED_PROGRAMS}")
string(REPLACE "|" ";" libraries "${PHOTO_TRUSTED_LIBRARIES}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed: ${error}")
    endif()
endfunction()

# Made once per build folder; a rebuild keeps the same key and certificates.
set(key_dir ${PHOTO_KEY_DIR})
if(NOT EXISTS ${key_dir}/maker.pem)
    file(MAKE_DIRECTORY ${key_dir})
    file(WRITE ${key_dir}/maker.ext
        "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    run(${OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 3650 -keyout ${key_dir}/ca.key
        -out ${key_dir}/ca.pem -subj "/O=Talmere/CN=Talmere Code Signing Root"
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign")
    run(${OPENSSL} req -newkey rsa:2048 -nodes -keyout ${key_dir}/maker.key
        -out ${key_dir}/maker.csr -subj "/O=Talmere Software Ltd./CN=Talmere Software Ltd.")
    run(${OPENSSL} x509 -req -days 3650 -in ${key_dir}/maker.csr -CA ${key_dir}/ca.pem
        -CAkey ${key_dir}/ca.key -set_serial 1 -extfile ${key_dir}/maker.ext
        -out ${key_dir}/maker.pem)
    file(CHMOD ${key_dir}/ca.key ${key_dir}/maker.key PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

set(data_dir ${PHOTO_STAGE_DIR}/corebin/data)
file(MAKE_DIRECTORY ${data_dir})
file(COPY_FILE ${key_dir}/ca.pem ${data_dir}/codesign.pem)

foreach(file ${programs} ${libraries})
    run(${OPENSSL} cms -sign -binary -md sha256 -in ${file} -signer ${key_dir}/maker.pem
        -inkey ${key_dir}/maker.key -outform DER -out ${file}.p7s)
endforeach()

run(${PHOTO_HASHLIST_TOOL} --encoded ${data_dir}/verify_hash.dat ${programs})
run(${PHOTO_HASHLIST_TOOL} --plain ${data_dir}/verify_oem_hash.dat ${libraries})
