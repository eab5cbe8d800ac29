## The main job: runs the worked example.
count_tables
