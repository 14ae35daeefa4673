# The command-line tests' shared helpers live in support/lib.sh; this stays for a test that still
# sources them by this name.
source "$(dirname "${BASH_SOURCE[0]}")/support/lib.sh"
