"""Planning, caching and running of jobs. Nothing here is part of a job's cache key."""
