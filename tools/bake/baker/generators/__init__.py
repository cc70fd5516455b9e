"""Every module or package here that has a `plan(plan)` function is asked for its jobs."""
