## count_tables: builds a count tree over the bundled garden data and reads contingency tables
## from it, each checked against a direct count of the data.
function count_tables ()
  here = fileparts (mfilename ("fullpath"));
  data = dlmread (fullfile (here, "data", "garden.csv"), ",", 1, 0);
  names = {"season", "cloudy", "sprinkler", "rain", "grass"};
  arities = [4 2 2 2 3];
  labels = {{"winter", "spring", "summer", "autumn"}, {"cloudy", "clear"}, {"on", "off"}, ...
            {"rain", "dry"}, {"dry", "damp", "soaked"}};

  tree = growCountTree (data, arities);
  printf ("Count tree over %d records of %d variables (handle %d)\n\n", rows (data), ...
          columns (data), tree);

  show (tree, data, [2 4], names, labels, arities);       # clouds bring rain
  show (tree, data, [3 4], names, labels, arities);       # sprinkler and rain rarely together
  show (tree, data, [1 2], names, labels, arities);       # cloudy winters, clear summers

  ## A three-way table, printed as one two-way table per value of the last variable.
  vars = [3 4 5];
  t = checked_query (tree, data, vars, arities);
  for k = 1:arities(5)
    printf ("grass %s:\n", labels{5}{k});
    print_table (t(:, :, k), names(vars(1:2)), labels(vars(1:2)));
  endfor
  wet = squeeze (sum (t(:, :, 2:3), 3)) ./ max (sum (t, 3), 1);
  printf ("Share of damp or soaked grass: sprinkler on and rain %.2f, neither %.2f\n", ...
          wet(1, 1), wet(2, 2));
endfunction

function show (tree, data, vars, names, labels, arities)
  t = checked_query (tree, data, vars, arities);
  print_table (t, names(vars), labels(vars));
endfunction

## The table from the tree, compared with a direct count of the records.
function t = checked_query (tree, data, vars, arities)
  t = queryCountTree (tree, vars, arities(vars));
  direct = accumarray (data(:, vars), 1, arities(vars));
  if (! isequal (t, direct))
    error ("count_tables: the tree's table of %s differs from a direct count", mat2str (vars));
  endif
endfunction

function print_table (t, names, labels)
  printf ("%18s", [names{1} " \\ " names{2}]);
  printf ("%9s", labels{2}{:});
  printf ("%9s\n", "total");
  for i = 1:rows (t)
    printf ("%18s", labels{1}{i});
    printf ("%9d", t(i, :));
    printf ("%9d\n", sum (t(i, :)));
  endfor
  printf ("%18s", "total");
  printf ("%9d", sum (t, 1));
  printf ("%9d\n\n", sum (t(:)));
endfunction
