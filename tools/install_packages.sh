#!/bin/sh
# Installs the Debian packages a build or a test needs: with apt-get when run
# as root, otherwise it says the command to run. The make targets call it
# once their own check finds something missing.
#
#   tools/install_packages.sh [--optional] [--no-recommends] WHAT PACKAGE...
#
# WHAT names what is missing in the messages. --optional: what is only
# wanted (tests that are skipped without it): a failure is a note, not an
# error. --no-recommends: the packages alone, without those Debian recommends.
set -u
optional=0
recommends=""
while [ $# -gt 0 ]; do
  case $1 in
    --optional) optional=1 ;;
    --no-recommends) recommends=--no-install-recommends ;;
    *) break ;;
  esac
  shift
done
what=$1
shift

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing: $what"
  if apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $recommends "$@"; then
    exit 0
  fi
  echo "could not install: $what ($*)"
else
  echo "missing: $what. Run: sudo apt-get install $*"
fi
if [ $optional = 1 ]; then
  echo "going on without it"
  exit 0
fi
exit 1
