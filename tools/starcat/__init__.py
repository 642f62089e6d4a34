"""Shared code of the data tools: reading the public star catalogues, writing STARS.DAT,
reading SETUP, and the chart's own clock and projection for measuring its accuracy."""
