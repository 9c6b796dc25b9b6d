#!/usr/bin/env bash
# The HTTP client against the tests' own server (tests/net/http_server.py):
# the requests byte for byte (direct on port 80, and in the proxy form), the
# retry with credentials on 401 and 407, the log file, malformed and cut
# answers that must leave the local file as it was, and scripts loaded from
# addresses with the fall-back on their cache copy.
. "$(dirname "$0")/../harness/scenario-lib.sh"
. "$(dirname "$0")/../harness/net-servers.sh"
start_http_server || { fail "test server"; finish_net; }
export KTEST_OUT=$(winpath "$S/out.txt")
export KT_W=$(winpath "$S/w")
export KT_D=$HTTPD_DIRECT
mkdir -p "$S/w"
WWW=$NET/httpd/www
printf 'served file\r\n' > "$WWW/ok.txt"
CR=$'\r'
KEY='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings'

# capture_is N: request N received by the server is, byte for byte, the
# bytes on stdin, whose lines get CR LF, then the bytes of file $2 and the
# text $3 when given.
capture_is() {
  local f
  sed 's/$/\r/' > "$S/expected.req"
  [ -n "${2:-}" ] && cat "$2" >> "$S/expected.req"
  [ -n "${3:-}" ] && printf '%s' "$3" >> "$S/expected.req"
  f=$(captures | sed -n "$1p")
  if [ -z "$f" ]; then fail "request $1 was not received"; return; fi
  if ! cmp -s "$f" "$S/expected.req"; then
    fail "request $1 differs:"; diff <(od -c < "$S/expected.req") <(od -c < "$f") | head -20
  fi
}

# ---- direct requests: target "/path", port 80, the bytes as sent
printf 'upload\x00\x01\xff' > "$S/w/up.bin"
kes_case direct "get 0 []
line served file
delete 204: 0
delete 404: 404
put 0 []
put missing: 53
auth 0 Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==" <<'KES'
SET HTTPTIMEOUT=3000
HTTP GET,http://%KT_D%/ok.txt,%KT_W%\ok.txt
OUTPUT %KTEST_OUT%,get %ERROR% [%HTTP%]
LINE %KT_W%\ok.txt,1
APPEND %KTEST_OUT%,line %LINE%
HTTP DELETE,%KT_D%/del204/x.bin
APPEND %KTEST_OUT%,delete 204: %ERROR%
HTTP DELETE,%KT_D%/delmissing/x.bin
APPEND %KTEST_OUT%,delete 404: %ERROR%
HTTP PUT,%KT_W%\up.bin,http://%KT_D%/up/dir/file.bin
APPEND %KTEST_OUT%,put %ERROR% [%HTTP%]
HTTP PUT,%KT_W%\none.bin,http://%KT_D%/up/none.bin
APPEND %KTEST_OUT%,put missing: %ERROR%
SET HTTPACCOUNT=Aladdin
SET HTTPPASSWORD=open sesame
HTTP GET,%KT_D%/auth/x,%KT_W%\auth.txt
SET E=%ERROR%
LINE %KT_W%\auth.txt,1
APPEND %KTEST_OUT%,auth %E% %LINE%
KES
get_request() {  # target, extra header lines
  printf 'GET %s HTTP/1.1\nHost: %s\nAccept: */*\nAccept-Language: en-us\n%s\n' "$1" "$KT_D" "${2:+$2
}"
}
get_request /ok.txt | capture_is 1
printf 'DELETE /del204/x.bin HTTP/1.1\nHost: %s\n\n' "$KT_D" | capture_is 2
printf 'PUT /up/dir/ HTTP/1.1\nHost: %s\nContent-Type: text/html\nContent-Length: 0\n\n' "$KT_D" | capture_is 4
{
  printf 'PUT /up/dir/file.bin HTTP/1.1\nHost: %s\nCache-Control: no-cache\n' "$KT_D"
  printf 'Accept: application/octet-stream\nAccept-Charset: ASCII\nAccept-Encoding: identity\n'
  printf 'Content-Encoding: identity\nContent-Length:  9\nContent-Type: application/octet-stream\n'
  printf 'Expect: 100-continue\n\n'
} | capture_is 5 "$S/w/up.bin" $'\r\n\r\n'
get_request /auth/x | capture_is 6
get_request /auth/x "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==" | capture_is 7
clear_captures

# ---- the proxy form: the test server is the proxy; 407 asks for the
# Proxy-Authorization line
export KT_PX="127.0.0.1:$HTTPD_PORT"
kes_case proxy "proxy [127.0.0.1:$HTTPD_PORT:]
get 0
proxyauth 0 Basic cHg6cHc=
put 0
proxy off []" <<'KES'
SET HTTPTIMEOUT=3000
REGKEYSET HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings,ProxyEnable,1,REG_DWORD
REGKEYSET HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings,ProxyServer,ftp=other:21;http=%KT_PX%,REG_SZ
HTTP PROXY,ON
OUTPUT %KTEST_OUT%,proxy [%HTTP%]
HTTP GET,kes.test/ok.txt,%KT_W%\pok.txt
APPEND %KTEST_OUT%,get %ERROR%
SET HTTPACCOUNT=px
SET HTTPPASSWORD=pw
HTTP GET,kes.test/proxyauth/y,%KT_W%\pauth.txt
SET E=%ERROR%
LINE %KT_W%\pauth.txt,1
APPEND %KTEST_OUT%,proxyauth %E% %LINE%
HTTP PUT,%KT_W%\up.bin,kes.test/file.bin
APPEND %KTEST_OUT%,put %ERROR%
HTTP PROXY,OFF
APPEND %KTEST_OUT%,proxy off [%HTTP%]
REGKEYSET HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings,ProxyEnable,0,REG_DWORD
KES
PXGET='Proxy-connection: Keep-Alive
Pragma: no-cache'
printf 'GET http://kes.test/ok.txt HTTP/1.1\nHost: kes.test\n%s\nAccept: */*\nAccept-Language: en-us\n\n' "$PXGET" | capture_is 1
printf 'GET http://kes.test/proxyauth/y HTTP/1.1\nHost: kes.test\n%s\nAccept: */*\nAccept-Language: en-us\nProxy-Authorization: Basic cHg6cHc=\n\n' "$PXGET" | capture_is 3
printf 'PUT http://kes.test/ HTTP/1.1\nHost: kes.test\nContent-Type: text/html\nContent-Length: 0\n\n' | capture_is 4
clear_captures

# ---- answers that must leave the local file as it was
kes_case malformed "no status line: 400 old
10 MB of headers: 400 old
length past the body: 1 old
close inside a chunk: 1 old
stalled body: 1 old
no answer: 400 old
redirect: 301 old
chunked: 0 chunked body, done
no length: 0 no length, ends at the close
quoted 403 in the body: 0 line one
refused upload: 507
upload without a verdict: 1
refused after 100 Continue: 403
no 100 Continue: 400" <<'KES'
SET HTTPTIMEOUT=2000
CALLSUB TRY,no status line,nostatus
CALLSUB TRY,10 MB of headers,hugeheaders
CALLSUB TRY,length past the body,short
CALLSUB TRY,close inside a chunk,midclose
CALLSUB TRY,stalled body,stall
CALLSUB TRY,no answer,silent
CALLSUB TRY,redirect,redirect
CALLSUB TRY,chunked,chunked
CALLSUB TRY,no length,nolength
CALLSUB TRY,quoted 403 in the body,body403
HTTP PUT,%KT_W%\up.bin,%KT_D%/putrefused/f.bin
APPEND %KTEST_OUT%,refused upload: %ERROR%
HTTP PUT,%KT_W%\up.bin,%KT_D%/putsilent/f.bin
APPEND %KTEST_OUT%,upload without a verdict: %ERROR%
HTTP PUT,%KT_W%\up.bin,%KT_D%/continue403/f.bin
APPEND %KTEST_OUT%,refused after 100 Continue: %ERROR%
HTTP PUT,%KT_W%\up.bin,%KT_D%/nocontinue/f.bin
APPEND %KTEST_OUT%,no 100 Continue: %ERROR%
EXIT
SUB TRY
OUTPUT %KT_W%\t.txt,old
HTTP GET,%KT_D%/%ARG2%,%KT_W%\t.txt
SET E=%ERROR%
LINE %KT_W%\t.txt,1
APPEND %KTEST_OUT%,%ARG1%: %E% %LINE%
ENDSUB
KES
# no work file left beside the target
leftover=$(cd "$S/w" && ls | grep -iv '^\(t.txt\|up.bin\|ok.txt\|auth.txt\|pok.txt\|pauth.txt\)$')
expect_eq "$leftover" "" "work files left"
clear_captures

# ---- the log file: every connection, request and answer
kes_case log "log 0" <<'KES'
SET HTTPTIMEOUT=3000
HTTP LOG,ON,%KT_W%\http.log
HTTP GET,%KT_D%/ok.txt
APPEND %KTEST_OUT%,log %ERROR%
HTTP LOG,OFF
HTTP GET,%KT_D%/ok.txt
KES
STAR=$(printf '%0128d' 0 | tr 0 '*')
{
  printf '\r\nCONNECTION%sOPEN 80 %s TIMEOUT 3000' "$STAR" "$KT_D"
  printf '\r\nSEND%s' "$STAR"; get_request /ok.txt | sed 's/$/\r/'
  printf '\r\nRECV%sHTTP/1.1 200 OK\r\nContent-Length: 13\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\nserved file\r\n' "$STAR"
  printf '\r\nCONNECTION%sCLOSE 80 %s' "$STAR" "$KT_D"
} > "$S/expected.log"
cmp -s "$S/expected.log" "$S/w/http.log" || { fail "log file"; diff <(od -c "$S/expected.log") <(od -c "$S/w/http.log") | head; }
clear_captures

# ---- EXIST and COMPRESS on addresses
kes_case exist "exists
missing
compress 0
uncompressed served file
compress missing: 53" <<'KES'
SET HTTPTIMEOUT=3000
IF EXIST http://%KT_D%/ok.txt APPEND %KTEST_OUT%,exists
IF NOT EXIST http://%KT_D%/missing.txt APPEND %KTEST_OUT%,missing
COMPRESS http://%KT_D%/ok.txt,%KT_W%\ok.kz
APPEND %KTEST_OUT%,compress %ERROR%
UNCOMPRESS %KT_W%\ok.kz,%KT_W%\ok2.txt
LINE %KT_W%\ok2.txt,1
APPEND %KTEST_OUT%,uncompressed %LINE%
COMPRESS http://%KT_D%/missing.txt,%KT_W%\m.kz
APPEND %KTEST_OUT%,compress missing: %ERROR%
KES
clear_captures

# ---- dynamic files (FICDYN, DYNFILE) and dynamic settings (DYNAMIC)
mkdir -p "$WWW/dyn" "$S/w/dyn"
printf 'tool v1\r\n' > "$WWW/dyn/tool.txt"
printf '; settings for the tests\r\nCOLOUR = blue\r\n[Paris]\r\nSITE=paris\r\nPRINTER=p1,p2\r\n[Lyon]\r\nSITE=lyon\r\n' > "$WWW/dyn/site.ini"
printf 'LOCAL=yes\n' > "$S/w/local.ini"
kes_case dynamic "temp folder 0 [yes]
dirdyn 0 [yes] tool v1
explicit 0 tool v1
missing 404 []
no file name 1
dynfile 0
settings 0 4 blue lyon
section 0 2 paris p1,p2
local 0 1 yes
missing local 53
missing address 404" <<'KES'
SET HTTPTIMEOUT=3000
FICDYN http://%KT_D%/dyn/tool.txt
SET R=
IF "%FICDYN%" = "%TEMP%\tool.txt" SET R=yes
OUTPUT %KTEST_OUT%,temp folder %ERROR% [%R%]
DIRDYN %KT_W%\dyn
FICDYN %KT_D%/dyn/tool.txt
SET R=
IF "%FICDYN%" = "%KT_W%\dyn\tool.txt" SET R=yes
LINE %KT_W%\dyn\tool.txt,1
APPEND %KTEST_OUT%,dirdyn 0 [%R%] %LINE%
FICDYN %KT_D%/dyn/tool.txt,%KT_W%\other.txt
SET E=%ERROR%
LINE %FICDYN%,1
APPEND %KTEST_OUT%,explicit %E% %LINE%
SET FICDYN=
FICDYN %KT_D%/dyn/none.txt
APPEND %KTEST_OUT%,missing %ERROR% [%FICDYN%]
FICDYN %KT_D%/dyn/
APPEND %KTEST_OUT%,no file name %ERROR%
DYNFILE %KT_D%/dyn/tool.txt,%KT_W%\other2.txt
APPEND %KTEST_OUT%,dynfile %ERROR%
DYNAMIC http://%KT_D%/dyn/site.ini
APPEND %KTEST_OUT%,settings %ERROR% %DYNAMIC% %COLOUR% %SITE%
DYNAMIC http://%KT_D%/dyn/site.ini,paris
APPEND %KTEST_OUT%,section %ERROR% %DYNAMIC% %SITE% %PRINTER%
DYNAMIC %KT_W%\local.ini
APPEND %KTEST_OUT%,local %ERROR% %DYNAMIC% %LOCAL%
DYNAMIC %KT_W%\none.ini
APPEND %KTEST_OUT%,missing local %ERROR%
DYNAMIC http://%KT_D%/dyn/none.ini
APPEND %KTEST_OUT%,missing address %ERROR%
KES
rm -f "$WWW/dyn/site.ini"
kes_case dynamic_cached "from the cache copy 0 4" <<'KES'
SET HTTPTIMEOUT=3000
DYNAMIC http://%KT_D%/dyn/site.ini
OUTPUT %KTEST_OUT%,from the cache copy %ERROR% %DYNAMIC%
KES
clear_captures

# ---- scripts from addresses, and their cache copies
mkdir -p "$WWW/scripts"
printf 'APPEND %%KTEST_OUT%%,remote script %%ARG1%% %%SCRIPT%%\r\nCALL %%KT_D%%/scripts/called.kes,deep\r\n' > "$WWW/scripts/run.kes"
printf 'APPEND %%KTEST_OUT%%,called %%ARG1%%\n' > "$WWW/scripts/called.kes"
printf 'CALL %%KT_D%%/scripts/run.kes,one\r\nAPPEND %%KTEST_OUT%%,back %%ERROR%%\r\n' > "$S/w/local.kes"
printf 'CALL %%KT_D%%/scripts/never.kes\r\nAPPEND %%KTEST_OUT%%,never %%ERROR%%\r\n' > "$S/w/never.kes"
rm -f "$S/out.txt"
run_kes "$KT_D/scripts/run.kes,cmd"
run_kes "$(winpath "$S/w/local.kes")"
run_kes "$(winpath "$S/w/never.kes")"
expect_eq "$(content "$S/out.txt")" "remote script cmd run.kes
called deep
remote script one run.kes
called deep
back 0
never 53" "scripts from addresses"
# the server no longer has them: the cache copies run
rm -f "$WWW/scripts/run.kes" "$WWW/scripts/called.kes" "$S/out.txt"
run_kes "$(winpath "$S/w/local.kes")"
expect_eq "$(content "$S/out.txt")" "remote script one run.kes
called deep
back 0" "scripts from their cache copies (404)"
# the server is gone: the same
stop_net_servers
rm -f "$S/out.txt"
run_kes "$KT_D/scripts/run.kes,offline"
expect_eq "$(content "$S/out.txt")" "remote script offline run.kes
called deep" "scripts from their cache copies (no server)"
finish_net
