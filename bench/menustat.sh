# menustat on the data file, by turns with datamash computing the same five
# figures, beside reading the file alone, on two cores, on 1, 2, 4 and all
# cores, and on the awkward shapes.
echo
echo "menustat: five figures of $count numbers, letters a to f typed"
scratch=$(mktemp -d)
ln -s "$data" "$scratch/random.txt"
printf 'a b c d e f\n' >"$scratch/letters.txt"
datamash=(datamash max 1 min 1 sum 1 mean 1 count 1)
timed "menustat" "$scratch/letters.txt" "$scratch" "$build/menustat" \
  -- "datamash max min sum mean count" "$data" "$scratch" "${datamash[@]}"
echo "  menustat / datamash: $(ratio "$seconds" "$seconds2")   (goal: at most 0.05)"
menustat_peak=$peak
timed "floor: reading the data file (cat)" /dev/null "$scratch" cat "$data"
echo "  menustat peak memory: $menustat_peak KiB (goal: a few MiB, whatever the file's size)"
timed "menustat on 2 cores" "$scratch/letters.txt" "$scratch" "${twoCores[@]}" "$build/menustat" \
  -- "datamash on 2 cores" "$data" "$scratch" "${twoCores[@]}" "${datamash[@]}"
echo "  on 2 cores, menustat / datamash: $(ratio "$seconds" "$seconds2")   (goal: at most 0.05)"
scaling menustat "$scratch/letters.txt" "$scratch"
shapes menustat random.txt "$scratch/letters.txt"
rm -rf "$scratch"
