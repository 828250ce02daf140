// The CPU time of the page's main thread, read from outside (/proc) in engines that offer no
// performance counters: the main threads of the browser's content processes (Firefox's "Web
// Content" and "Isolated Web Co", WebKit's "WebKitWebProcess"), which run the page's scripts,
// style, layout and painting. Compositing runs in other threads and processes, so motion the
// compositor does alone costs next to nothing here, as in Chromium's own counters.
import fs from "node:fs";

const CONTENT = /^(Isolated Web Co|Web Content|WebKitWebProces)/;
const TICKS_PER_SECOND = 100; // USER_HZ, the unit of /proc's times on Linux

function stat(file) {
  const text = fs.readFileSync(file, "utf8");
  const close = text.lastIndexOf(")");
  const name = text.slice(text.indexOf("(") + 1, close);
  const fields = text.slice(close + 2).split(" ");
  // After the name: state, ppid, ... utime (14th field of the line) and stime (15th).
  return { name, ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) };
}

function contentProcesses(root) {
  const all = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      all.set(Number(entry), stat(`/proc/${entry}/stat`));
    } catch {
      // gone meanwhile
    }
  }
  const under = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 16; p = all.get(p)?.ppid ?? 0, hops++) if (p === root) return true;
    return false;
  };
  return [...all].filter(([pid, s]) => CONTENT.test(s.name) && under(pid)).map(([pid]) => pid);
}

function mainThreadTicks(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      sum += stat(`/proc/${pid}/task/${pid}/stat`).ticks;
    } catch {
      // gone meanwhile
    }
  }
  return sum;
}

// The share of `ms` milliseconds the content processes' main threads spent on the CPU.
export async function pageCpuShare(rootPid, ms = 2500) {
  const pids = contentProcesses(rootPid);
  if (pids.length === 0) throw new Error(`no content process found under process ${rootPid}`);
  const t0 = process.hrtime.bigint();
  const a = mainThreadTicks(pids);
  await new Promise((r) => setTimeout(r, ms));
  const b = mainThreadTicks(pids);
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  return (b - a) / TICKS_PER_SECOND / seconds;
}
