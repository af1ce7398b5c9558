#!/usr/bin/env bash
# Makes the keys of this build in FOLDER: the workstation's root certificate (raiz.cer), the signing key and its
# certificate issued by the root (firma.key, firma.cer), and a key of somebody else with its own certificate
# (ajena.key, ajena.cer). They are made anew for every build folder and never kept in the sources.
set -euo pipefail
folder=$1
mkdir -p "$folder"
cd "$folder"
umask 077
subject() { echo "/O=Tavrin/CN=$1"; }
openssl req -x509 -newkey rsa:2048 -nodes -keyout raiz.key -out raiz.cer -days 3650 -subj "$(subject 'Raiz de Tavrin')" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout firma.key -out firma.csr -subj "$(subject 'Firma de programas')" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n' >firma.ext
openssl x509 -req -in firma.csr -CA raiz.cer -CAkey raiz.key -CAcreateserial -out firma.cer -days 3650 \
    -extfile firma.ext 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout ajena.key -out ajena.cer -days 3650 -subj "$(subject 'Firma de programas')" 2>/dev/null
rm -f firma.csr firma.ext raiz.srl
