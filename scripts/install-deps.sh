#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when all are present.
# `install-deps.sh fuzz` adds clang and its libFuzzer runtime for the fuzz build.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libspdlog-dev
    libboost-dev libboost-stacktrace-dev libboost-regex-dev
    nlohmann-json3-dev libfmt-dev libcli11-dev
    zlib1g-dev libssl-dev libzip-dev
    libcurl4-openssl-dev libcpp-httplib-dev curl unzip
    libpng-dev libjpeg62-turbo-dev
    libluajit2-5.1-dev lua-cjson-dev lua-lpeg-dev liblz4-dev libprotobuf-dev
    libkissfft-dev
)
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
