# bind_keysyms TEXT: gives each non-ASCII character of TEXT a keycode of its
# own before anything is typed. Otherwise xdotool remaps a spare key for
# every such character while typing, and a client that reads the new mapping
# late (a busy machine) takes the key press with the old one and loses it.
bind_keysyms() {
  local LC_ALL=C.UTF-8
  local text=$1 code=200 ch cp i
  local -A bound=()
  for (( i = 0; i < ${#text}; i++ )); do
    ch=${text:i:1}
    cp=$(printf '%d' "'$ch")
    (( cp > 127 )) || continue
    [[ -n ${bound[$cp]:-} ]] && continue
    xmodmap -e "keycode $code = $(printf 'U%04X' "$cp")"
    bound[$cp]=$code
    code=$(( code + 1 ))
  done
  # Let the clients read the new mapping before the first key arrives.
  sleep 0.3
}
