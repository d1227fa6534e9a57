# A throwaway PostgreSQL cluster shared by the tests that need one: started once before them and
# stopped after them (ctest fixtures), reached through VELTRINO_TEST_POSTGRES, the folder whose
# `conninfo` file names it. Without PostgreSQL's server programs those tests skip.
set(VELTRINO_TEST_POSTGRES_HANDLE "${CMAKE_BINARY_DIR}/test-postgres")
add_test(NAME postgres_cluster_start
         COMMAND "${PROJECT_SOURCE_DIR}/scripts/test-postgres" start "${VELTRINO_TEST_POSTGRES_HANDLE}")
add_test(NAME postgres_cluster_stop
         COMMAND "${PROJECT_SOURCE_DIR}/scripts/test-postgres" stop "${VELTRINO_TEST_POSTGRES_HANDLE}")
set_tests_properties(postgres_cluster_start PROPERTIES FIXTURES_SETUP postgres TIMEOUT 60)
set_tests_properties(postgres_cluster_stop PROPERTIES FIXTURES_CLEANUP postgres TIMEOUT 60)
set(VELTRINO_POSTGRES_TEST_PROPERTIES
    FIXTURES_REQUIRED postgres ENVIRONMENT "VELTRINO_TEST_POSTGRES=${VELTRINO_TEST_POSTGRES_HANDLE}")
