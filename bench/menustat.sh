# menustat on the data file, by turns with datamash computing the same five
# figures, beside reading the file alone, on one core by turns with version
# 1.2.1's, and on every shape by turns with version 1.3.2's. Its peak memory
# is the one on the whole machine.
declare -A menustatGoals=(
  [digit]=0.60 [percent]=0.75 [uniform]="0.85 (stretch 0.80)" [normal]=1.02 [sorted]=1.02
  [reversed]=1.02 [equal]=1.02 [two]=1.02 [heavy]=1.02 [long]=1.02
)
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
echo "  menustat peak memory on $(nproc) cores: $menustat_peak KiB (goal: at most 8192 KiB, 8 MiB, whatever the file's size)"
onOneCore menustat "$scratch/letters.txt" "$scratch" "at most 1.00; stretch 0.90"
shapeTable menustat random.txt "$scratch/letters.txt" menustatGoals
rm -rf "$scratch"
