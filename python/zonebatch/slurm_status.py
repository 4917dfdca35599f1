#!/usr/bin/python3
"""Snakemake's --cluster-status script for Slurm without accounting: prints running, success or
failed for the job id given, from scontrol (or squeue) alone."""

import subprocess
import sys

RUNNING = {"PENDING", "RUNNING", "SUSPENDED", "COMPLETING", "CONFIGURING", "REQUEUED", "RESIZING",
           "STAGE_OUT", "SIGNALING", "REQUEUE_HOLD", "REQUEUE_FED", "RESV_DEL_HOLD", "STOPPED"}


def job_state(job: str) -> str | None:
    """The job's state word, or None when the controller no longer knows the job."""
    r = subprocess.run(["scontrol", "-o", "show", "job", job], capture_output=True, text=True)
    if r.returncode == 0:
        for field in r.stdout.split():
            if field.startswith("JobState="):
                return field.split("=", 1)[1]
    r = subprocess.run(["squeue", "-h", "-j", job, "-o", "%T"], capture_output=True, text=True)
    word = r.stdout.strip()
    return word or None


def main() -> int:
    state = job_state(sys.argv[1])
    if state is None:
        # Forgotten by the controller: call it done and let Snakemake check the job's outputs.
        print("success")
    elif state in RUNNING:
        print("running")
    elif state == "COMPLETED":
        print("success")
    else:
        print("failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
