// Parses each file given with midi-file, five times, and prints the median
// wall time and rate: one line a file.
const fs = require("fs");
const { parseMidi } = require("midi-file");

for (const path of process.argv.slice(2)) {
  const bytes = fs.readFileSync(path);
  const times = [];
  let events = 0;
  for (let run = 0; run < 5; ++run) {
    const start = process.hrtime.bigint();
    const song = parseMidi(bytes);
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    times.push(ms);
    events = song.tracks.reduce((n, t) => n + t.length, 0);
  }
  times.sort((a, b) => a - b);
  const median = times[2];
  console.log(`midi-file ${path.split("/").pop()}: median ${median.toFixed(2)} ms, ` +
              `${(bytes.length / 1e6 / (median / 1e3)).toFixed(1)} MB/s, ${events} messages`);
}
