#!/usr/bin/env bash
# The browser build tested in a real browser: builds it (scripts/web.sh), serves
# build/web on a local port and drives Debian's Chromium through puppeteer-core
# (from npm) as a phone, then audits it with Lighthouse (mobile). Prints the cold starts and the
# other scores, then the figures line last (warm starts):
#   web: first frame <ms> ms, first frame at 4x throttle <ms> ms, fps <n>, audio peak <p>,
#        lighthouse performance <s>, wasm brotli <KiB> KiB
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
cache="${XDG_CACHE_HOME:-$HOME/.cache}/eggstorm/web"

if ! command -v chromium >/dev/null; then
  SUDO=()
  [[ $(id -u) -eq 0 ]] || SUDO=(sudo)
  echo "web-test: installing chromium"
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends chromium >/dev/null
fi
# One folder per package list: two trees with different lists never install over each other.
node_dir="$cache/node-$(sha256sum tests/web/package.json | cut -c1-12)"
if [[ ! -f "$node_dir/ready" ]]; then
  rm -rf "$node_dir" && mkdir -p "$node_dir"
  cp tests/web/package.json "$node_dir/package.json"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >/dev/null)
  touch "$node_dir/ready"
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web-serve.py "$port" build/web >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -fs "http://127.0.0.1:$port/index.html" >/dev/null && break; sleep 0.1; done

mkdir -p build/web-test
# The test runs from the build tree, next to a link to the cached packages.
cp tests/web/web_test.mjs build/web-test/web_test.mjs
ln -sfn "$node_dir/node_modules" build/web-test/node_modules
status=0
node build/web-test/web_test.mjs "http://127.0.0.1:$port/index.html" "$(command -v chromium)" "$PWD/build/web-test" || status=$?

python3 - "$PWD/build/web-test/web-figures.json" "$(($(wc -c <build/web/eggstorm.wasm.br) / 1024))" \
  "$(($(wc -c <build/web/eggstorm.data.gz) / 1024))" <<'PY'
import json, sys
f = json.load(open(sys.argv[1]))
r = lambda v: "?" if v is None else str(round(v))
s = f.get("scores", {})
print(f"web: data gzip {sys.argv[3]} KiB; lighthouse accessibility {r(s.get('accessibility'))}, "
      f"best practices {r(s.get('best-practices'))}, seo {r(s.get('seo'))}")
print(f"web: first frame {r(f['firstFrame'])} ms, first frame at 4x throttle {r(f['warm4'])} ms, "
      f"fps {f['fps']}, audio peak {f.get('audioPeak', 0):.2f}, lighthouse performance {r(s.get('performance'))}, "
      f"wasm brotli {sys.argv[2]} KiB")
PY
exit $status
