#!/usr/bin/env node
// Checks the Node.js versions that the packages of package-lock.json accept (their `engines`).
//
//   check-node-engines.mjs --debian   every package accepts the Node.js of Debian 12, so an upgrade
//                                      that needs a newer one fails here, not on a fresh machine
//   check-node-engines.mjs --running  every package accepts the Node.js running this script
//
// Prints one line and exits 1 on the first package that does not. The ranges in engines fields
// are simple, so a small reader of them is enough: comparators (>=, >, <=, <, =), ^ and ~,
// x-ranges ("18.x", "*"), hyphen ranges and alternatives joined by "||". A range it cannot read
// is a failure too, named as such.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

// Debian 12's nodejs package (bookworm and its security updates).
const DEBIAN_NODE = "18.20.4";

function parseVersion(text) {
  const m = /^v?(\d+|[xX*])(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?(?:-[0-9A-Za-z.-]+)?$/.exec(text);
  if (!m) throw new Error(`cannot read version "${text}"`);
  const part = (p) => (p === undefined || /^[xX*]$/.test(p) ? null : Number(p));
  return [part(m[1]), part(m[2]), part(m[3])];
}

function compare(a, b) {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The versions a partial version covers, as [lowest, first above] (null: no upper bound).
function span(v) {
  const known = v.findIndex((p) => p === null);
  if (known === 0) return [[0, 0, 0], null];
  if (known === -1) return [v, [v[0], v[1], v[2] + 1]];
  const low = v.map((p) => p ?? 0);
  const high = known === 1 ? [v[0] + 1, 0, 0] : [v[0], v[1] + 1, 0];
  return [low, high];
}

function satisfiesComparator(version, comparator) {
  const m = /^(>=|<=|>|<|=|\^|~)?\s*(.+)$/.exec(comparator);
  if (!m) throw new Error(`cannot read comparator "${comparator}"`);
  const op = m[1] ?? "=";
  const target = parseVersion(m[2]);
  const [low, high] = span(target);
  const atLeast = (v) => compare(version, v) >= 0;
  const below = (v) => v === null || compare(version, v) < 0;
  switch (op) {
    case "=": return atLeast(low) && below(high);
    case ">=": return atLeast(low);
    case ">": return high !== null && atLeast(high);
    case "<": return compare(version, low) < 0;
    case "<=": return below(high);
    case "~": return atLeast(low) && below(target[1] === null ? high : [low[0], low[1] + 1, 0]);
    case "^": {
      if (target[0] === null) return true;
      const firstNonZero = low[0] !== 0 || target[1] === null ? 0 : low[1] !== 0 || target[2] === null ? 1 : 2;
      const cap = [0, 0, 0];
      cap[firstNonZero] = low[firstNonZero] + 1;
      for (let i = 0; i < firstNonZero; i++) cap[i] = low[i];
      return atLeast(low) && below(cap);
    }
  }
  return false;
}

export function satisfies(versionText, range) {
  const version = parseVersion(versionText).map((p) => p ?? 0);
  return range.split("||").some((alternative) => {
    const text = alternative.trim();
    const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    if (hyphen) {
      return satisfiesComparator(version, `>=${hyphen[1]}`) && satisfiesComparator(version, `<=${hyphen[2]}`);
    }
    const comparators = text.replace(/(>=|<=|>|<|=|\^|~)\s+/g, "$1").split(/\s+/).filter(Boolean);
    return comparators.length === 0 || comparators.every((c) => satisfiesComparator(version, c));
  });
}

// Every package of the lock with the Node.js range it declares.
function lockedRanges(lockPath) {
  const lock = JSON.parse(readFileSync(lockPath, "utf8"));
  return Object.entries(lock.packages ?? {})
    .filter(([path, entry]) => path !== "" && typeof entry.engines?.node === "string")
    .map(([path, entry]) => ({
      name: path.replace(/^.*node_modules\//, ""),
      version: entry.version,
      range: entry.engines.node,
    }));
}

function main(argv) {
  const mode = argv[0];
  if (mode !== "--debian" && mode !== "--running") {
    console.error("usage: check-node-engines.mjs --debian|--running [package-lock.json]");
    return 2;
  }
  const lockPath = argv[1] ?? join(dirname(fileURLToPath(import.meta.url)), "package-lock.json");
  const node = mode === "--debian" ? DEBIAN_NODE : process.versions.node;
  const who = mode === "--debian" ? `Debian 12's Node.js ${DEBIAN_NODE}` : `this Node.js ${node}`;
  const fix = mode === "--debian" ? "pin a release of it that accepts Debian's" : "install a Node.js it accepts";
  for (const { name, version, range } of lockedRanges(lockPath)) {
    let accepted;
    try {
      accepted = satisfies(node, range);
    } catch (error) {
      console.error(`check-node-engines: ${name} ${version} asks for Node.js "${range}", which this check cannot read (${error.message})`);
      return 1;
    }
    if (!accepted) {
      console.error(`check-node-engines: ${name} ${version} needs Node.js ${range}, which ${who} is not: ${fix}`);
      return 1;
    }
  }
  return 0;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) process.exit(main(process.argv.slice(2)));
