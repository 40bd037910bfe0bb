# menustat on the data file, beside datamash computing the same five figures.
echo
echo "menustat: five figures of $count numbers, letters a to f typed"
scratch=$(mktemp -d)
ln -s "$data" "$scratch/random.txt"
printf 'a b c d e f\n' >"$scratch/letters.txt"
timed "menustat" "$scratch/letters.txt" "$scratch" "$build/menustat"
menustat_seconds=$seconds menustat_peak=$peak
timed "datamash max min sum mean count" "$data" "$scratch" datamash max 1 min 1 sum 1 mean 1 count 1
datamash_seconds=$seconds
echo "  menustat / datamash: $(ratio "$menustat_seconds" "$datamash_seconds")   (goal: at most 0.1)"
echo "  menustat peak memory: $menustat_peak KiB (goal: at most 16384 KiB)"
rm -rf "$scratch"
