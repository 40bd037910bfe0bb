# numrep on the data file, by turns with datamash computing the same figures,
# beside a plain numeric sort, the floor of reading the file and writing a
# report of its size, on one core by turns with version 1.2.1's, and on every
# shape by turns with version 1.3.2's. Its peak memory is the one on the
# whole machine.
declare -A numrepGoals=(
  [digit]=0.75 [percent]=0.80 [uniform]=0.97 [normal]=0.97 [sorted]=1.02 [reversed]=1.02
  [equal]=1.02 [two]=1.02 [heavy]=0.85 [long]=1.02
)
echo
echo "numrep: report of $count numbers"
scratch=$(mktemp -d)
ln -s "$data" "$scratch/numrepin.txt"
datamash=(datamash mean 1 median 1 mode 1 count 1)
timed "numrep" /dev/null "$scratch" "$build/numrep" \
  -- "datamash mean median mode count" "$data" "$scratch" "${datamash[@]}"
numrep_seconds=$seconds numrep_peak=$peak datamash_seconds=$seconds2
report_bytes=$(stat -c %s "$scratch/output.txt")
timed "sort -n" /dev/null "$scratch" sort -n "$data" -o "$scratch/sorted.txt"
sort_seconds=$seconds
rm -f "$scratch/sorted.txt"
timed "floor: reading the data file (cat)" /dev/null "$scratch" cat "$data"
read_seconds=$seconds
timed "floor: writing $(( report_bytes >> 20 )) MiB, as the report (dd)" /dev/null "$scratch" \
  dd if=/dev/zero of="$scratch/floor.txt" bs=1M count="$report_bytes" iflag=count_bytes status=none
rm -f "$scratch/floor.txt"
echo "  numrep / datamash: $(ratio "$numrep_seconds" "$datamash_seconds")   (goal: at most 0.06)"
echo "  numrep / sort -n:  $(ratio "$numrep_seconds" "$sort_seconds")"
echo "  numrep / floor of its input and output: $(ratio "$numrep_seconds" "$read_seconds + $seconds")"
budget=$(( (8 * count + 8 * 1024 * 1024) / 1024 ))
echo "  numrep peak memory on $(nproc) cores: $numrep_peak KiB ($(ratio "$(( numrep_peak * 1024 ))" "$count") bytes a value; goal: at most $budget KiB, 8 bytes a value + 8 MiB)"
onOneCore numrep /dev/null "$scratch" "at most 0.80; stretch 0.75"
shapeTable numrep numrepin.txt /dev/null numrepGoals
rm -rf "$scratch"
