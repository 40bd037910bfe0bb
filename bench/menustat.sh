# menustat on the data file, beside datamash computing the same five figures,
# reading the file alone, on two cores, and on the awkward shapes.
echo
echo "menustat: five figures of $count numbers, letters a to f typed"
scratch=$(mktemp -d)
ln -s "$data" "$scratch/random.txt"
printf 'a b c d e f\n' >"$scratch/letters.txt"
timed "menustat" "$scratch/letters.txt" "$scratch" "$build/menustat"
menustat_seconds=$seconds menustat_peak=$peak
timed "datamash max min sum mean count" "$data" "$scratch" datamash max 1 min 1 sum 1 mean 1 count 1
datamash_seconds=$seconds
timed "floor: reading the data file (cat)" /dev/null "$scratch" cat "$data"
echo "  menustat / datamash: $(ratio "$menustat_seconds" "$datamash_seconds")   (goal: at most 0.05)"
echo "  menustat peak memory: $menustat_peak KiB (goal: a few MiB, whatever the file's size)"
timed "menustat on 2 cores" "$scratch/letters.txt" "$scratch" "${twoCores[@]}" "$build/menustat"
two_cores_seconds=$seconds
timed "datamash on 2 cores" "$data" "$scratch" "${twoCores[@]}" datamash max 1 min 1 sum 1 mean 1 count 1
echo "  on 2 cores, menustat / datamash: $(ratio "$two_cores_seconds" "$seconds")   (goal: at most 0.05)"
shapes menustat random.txt "$scratch/letters.txt" "$menustat_seconds"
rm -rf "$scratch"
