// A large club written straight into an app folder's database by seed_club (bench/seed) before the program
// opens it: entering tens of thousands of members through the API would take far longer than the journey.
// The database is created through the program's own store, so its schema is the program's.
import { execFile } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";
import { requiredEnv } from "./program.mjs";

const SEED_LIMIT_MS = 300_000;

// The database file the program opens in an app folder.
export const databaseIn = (appDir) =>
  path.join(appDir, "data", "gym_fit.sqlite3");

// A prepare step for startProgram: seeds the folder's database with the given numbers of rows and hands
// back what seed_club printed.
export function seededClub({ members, checkins, payments }) {
  return async (appDir) => {
    const { stdout } = await promisify(execFile)(
      requiredEnv("ZEVARO_SEED_CLUB"),
      [
        "--db",
        databaseIn(appDir),
        "--members",
        String(members),
        "--checkins",
        String(checkins),
        "--payments",
        String(payments),
      ],
      { timeout: SEED_LIMIT_MS },
    );
    return stdout;
  };
}
