#!/usr/bin/env bash
# Makes the account service's TLS material in the given folder: a test CA, the service's key and
# certificate for 127.0.0.1 signed by it, a certificate signed by it for the name album.invalid
# only (a service presenting it on 127.0.0.1 must be refused for its name), and a second,
# unrelated CA whose trust must not let a client reach the service. Keys are readable by their owner only. Nothing here is trusted by
# the system; a client trusts the CA only when pointed at its file.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
umask 077
curve=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
ca_extensions=(-addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign")

openssl req -x509 "${curve[@]}" -keyout ca.key -out ca.pem -days 3650 \
    -subj "/CN=photolumigrid account test CA" "${ca_extensions[@]}" 2>/dev/null
openssl req "${curve[@]}" -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
printf '%s\n' "subjectAltName=IP:127.0.0.1,DNS:localhost" "basicConstraints=CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
    -days 825 -extfile server.ext 2>/dev/null
openssl req "${curve[@]}" -keyout album-invalid.key -out album-invalid.csr \
    -subj "/CN=album.invalid" 2>/dev/null
printf '%s\n' "subjectAltName=DNS:album.invalid" "basicConstraints=CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" > album-invalid.ext
openssl x509 -req -in album-invalid.csr -CA ca.pem -CAkey ca.key -CAcreateserial \
    -out album-invalid.pem -days 825 -extfile album-invalid.ext 2>/dev/null
openssl req -x509 "${curve[@]}" -keyout other-ca.key -out other-ca.pem -days 3650 \
    -subj "/CN=photolumigrid unrelated test CA" "${ca_extensions[@]}" 2>/dev/null
rm -f server.csr server.ext album-invalid.csr album-invalid.ext other-ca.key ca.srl
chmod 600 ca.key server.key album-invalid.key
chmod 644 ca.pem server.pem album-invalid.pem other-ca.pem
