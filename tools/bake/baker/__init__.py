"""The content baker: `core` plans, caches and runs jobs, `generators` make them, the rest are their tools."""
