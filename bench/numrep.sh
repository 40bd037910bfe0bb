# numrep on the data file, beside datamash computing the same figures and a plain numeric sort.
echo
echo "numrep: report of $count numbers"
scratch=$(mktemp -d)
ln -s "$data" "$scratch/numrepin.txt"
timed "numrep" /dev/null "$scratch" "$build/numrep"
numrep_seconds=$seconds numrep_peak=$peak
timed "datamash mean median mode count" "$data" "$scratch" datamash mean 1 median 1 mode 1 count 1
datamash_seconds=$seconds
timed "sort -n" /dev/null "$scratch" sort -n "$data" -o "$scratch/sorted.txt"
sort_seconds=$seconds
echo "  numrep / datamash: $(ratio "$numrep_seconds" "$datamash_seconds")   (goal: at most 0.1)"
echo "  numrep / sort -n:  $(ratio "$numrep_seconds" "$sort_seconds")"
budget=$(( (9 * count + 8 * 1024 * 1024) / 1024 ))
echo "  numrep peak memory: $numrep_peak KiB ($(ratio "$(( numrep_peak * 1024 ))" "$count") bytes a value; budget $budget KiB)"
rm -rf "$scratch"
