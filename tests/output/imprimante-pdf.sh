#!/usr/bin/env bash
# Makes the print queue of the printing test: "OrdivalPDF", a cups-pdf printer writing its
# files into /var/spool/cups-pdf/<user>/. Starts the CUPS daemon when it is not running.
# Where that cannot be done (not root, CUPS or cups-pdf missing) it says why and still
# succeeds: the printing test then skips, naming the reason it finds.
set -u
queue=OrdivalPDF
say() { echo "imprimante-pdf: $*"; }

if [ "$(id -u)" -ne 0 ]; then
  say "pas root : la file $queue n'est pas créée"; exit 0
fi
for cmd in cupsd lpadmin lpstat; do
  command -v "$cmd" >/dev/null || { say "$cmd manque (scripts/bootstrap installe CUPS)"; exit 0; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { say "le pilote cups-pdf manque"; exit 0; }

conf=/etc/cups/cups-pdf.conf
if [ -f "$conf" ] && ! grep -q '^Out /var/spool/cups-pdf/\${USER}$' "$conf"; then
  sed -i 's|^Out .*|Out /var/spool/cups-pdf/${USER}|' "$conf"
  grep -q '^Out ' "$conf" || echo 'Out /var/spool/cups-pdf/${USER}' >> "$conf"
fi

if ! lpstat -r >/dev/null 2>&1 || lpstat -r 2>&1 | grep -q 'not running'; then
  say "démarrage de cupsd"
  cupsd || { say "cupsd n'a pas démarré"; exit 0; }
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.2
  done
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
  [ -n "$ppd" ] || ppd=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
  lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" || { say "lpadmin a échoué"; exit 0; }
fi
cupsenable "$queue" 2>/dev/null
cupsaccept "$queue" 2>/dev/null
say "file $queue prête"
exit 0
