#!/usr/bin/env bash
# listing_vs_peers.sh BUILD_DIR — the folder listing against its goals, in one run: ImageDirectory
# over 10,000 names against readdir + the same sort (bench_imagedirectory), and over 100,000
# names against `ls -v` on a folder of the same names (/work/shared/bench/peer-listing.sh).
# Last line: "vs_readdir R vs_ls R" (10,000 over readdir + sort; 100,000 over ls -v).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
bench="$1/bench/bench_imagedirectory"
peers=${PEER_LISTING:-/work/shared/bench/peer-listing.sh}
[ -x "$bench" ] || { echo "no $bench (Google Benchmark missing?)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The names bench_imagedirectory generates for its own folder of 100,000.
mkdir "$tmp/pictures"
python3 - "$tmp/pictures" <<'PYEOF'
import os, sys
suffixes = ["jpg", "png", "JPG", "heic", "webp"]
count = 100000
for i in range(count):
    open(os.path.join(sys.argv[1], "IMG_%d (%d).%s" % (i * 7919 % count, i % 13, suffixes[i % 5])), "w").close()
PYEOF

"$peers" "$tmp/pictures" | tee "$tmp/peers.txt"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/bench.json" --benchmark_out_format=json
python3 - "$tmp/bench.json" "$tmp/peers.txt" <<'PYEOF'
import json, re, sys
medians = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
ls_v = next(float(re.search(r"\s([\d.]+) \[", line).group(1))
            for line in open(sys.argv[2]) if line.startswith("ls -v -1"))
small = medians["imageDirectoryListing/10000/real_time"] / medians["readdirNaturalSort/10000/real_time"]
large = medians["imageDirectoryListing/100000/real_time"] / ls_v
print("ImageDirectory 100,000: %.1f ms, ls -v %.1f ms" % (medians["imageDirectoryListing/100000/real_time"], ls_v))
print("vs_readdir %.2f vs_ls %.2f" % (small, large))
PYEOF
