# Sourced by the Windows end-to-end scripts: the game's process under wine.

# expect_ended PID WHAT: the game ends within 30 s of WHAT (a key it was sent;
# "at once" on a machine however busy), with status 0; otherwise the script
# fails, naming WHAT.
expect_ended() {
  local pid=$1 what=$2 rc=0 end=$((SECONDS + 30))
  while ((SECONDS <= end)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then echo "$what did not end the program" >&2; exit 1; fi
  wait "$pid" || rc=$?
  [[ $rc == 0 ]] || { echo "exit code $rc after $what" >&2; exit 1; }
}
