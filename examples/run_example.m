## The main job: learns a DAG back from records sampled from a known network (see
## learn_structure_example). count_tables is a second, smaller example of the count tree alone.
learn_structure_example ();
